/*
 * Paints the panel in layout order, so later elements cover earlier ones; left edges come from the
 * layout, while tops, visibility and tags come from the model.
 */
#include <QPainter>

#include "unElements.h"
#include "unLayout.h"
#include "unPanelModel.h"
#include "unPictureArt.h"
#include "unPictures.h"

void DrawPanel(QPainter& painter, const TPanelModel& panel) {
    for (const TElementPlace& place : kMainLayout) {
        const TPanelModel::Element& e = panel.at(place.name);
        if (!e.visible) continue;
        if (place.kind == TElementKind::Display) {
            // The box is in panel coordinates, as this branch never moves the origin.
            const QRect box(place.left, e.top, place.width, place.height);
            painter.fillRect(box, kPlateColour);
            painter.setFont(DisplayFont());
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             DisplayPrintedText(panel.display));
            continue;
        }
        // DrawPicture draws from (0, 0), so the origin moves to the element; without the restore,
        // offsets would add up.
        painter.save();
        painter.translate(place.left, e.top);
        DrawPicture(painter, QString::fromStdString(PictureName(place.name, e.tag)));
        painter.restore();
    }
}
