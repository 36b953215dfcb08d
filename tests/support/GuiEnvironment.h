#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "unPictures.h"

// A GoogleTest environment holding the application object with the built-in fonts registered.
// It lives only while tests run, so listing the tests needs no display.
class TGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "trevalon-tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
        RegisterPanelFonts();
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};
