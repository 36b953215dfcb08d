// ESLint over the page's script and these tests, as clang-format and the warnings hold the C++.
// The page builder joins the page's modules into one scope (web/MakePage.py), so a module's
// top-level name must not be a browser global's, which another module would then reach instead.
import { ESLint } from 'eslint';
import js from '@eslint/js';
import globals from 'globals';

const sharedScope = {
  meta: {
    type: 'problem',
    messages: { global: '"{{name}}" is a browser global; joined with the other modules it would hide it from them' },
  },
  create(context) {
    return {
      'Program:exit'(program) {
        const scope = context.sourceCode.getScope(program);
        const top = scope.type === 'module' ? scope : scope.childScopes.find(s => s.type === 'module');
        for (const variable of top?.variables ?? []) {
          if (variable.defs.every(d => d.type === 'ImportBinding')) continue;
          if (Object.hasOwn(globals.browser, variable.name)) {
            context.report({ node: variable.identifiers[0], messageId: 'global', data: { name: variable.name } });
          }
        }
      },
    };
  },
};

const rules = {
  ...js.configs.recommended.rules,
  'eqeqeq': 'error',
  'no-var': 'error',
  'prefer-const': 'error',
};
const eslint = new ESLint({
  cwd: process.env.TREVALON_SOURCE,
  overrideConfigFile: true,
  overrideConfig: [
    {
      files: ['web/*.js'],
      languageOptions: { ecmaVersion: 'latest', sourceType: 'module', globals: globals.browser },
      plugins: { page: { rules: { 'shared-scope': sharedScope } } },
      rules: { ...rules, 'page/shared-scope': 'error' },
    },
    {
      // The tests run in node and hand functions to the page, which run there.
      files: ['tests/web/*.mjs'],
      languageOptions: { ecmaVersion: 'latest', sourceType: 'module',
                         globals: { ...globals.node, ...globals.browser } },
      rules,
    },
  ],
});
const results = await eslint.lintFiles(['web/*.js', 'tests/web/*.mjs']);
console.log((await eslint.loadFormatter('stylish')).format(results) || 'No problems.');
process.exitCode = results.some(r => r.errorCount || r.warningCount) ? 1 : 0;
