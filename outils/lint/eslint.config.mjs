// eslint pour tout le JavaScript du dépôt (règles recommandées) : les pages
// qu'écrivent les programmes C++ (leur .js à côté d'eux, embarqué à la
// construction), le site de l'élève, les tests navigateur et les bancs.
//   bash outils/lint/lint.sh
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['**/node_modules/', 'build/'] },
  js.configs.recommended,
  // Les pages de revue et de classe : un script classique dans la page.
  {
    files: ['revue/**/*.js', 'classe/**/*.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
  // Le site de l'élève : modules de la page et de ses workers, et le
  // service worker de l'isolement.
  {
    files: ['navigateur/site/**/*.mjs', 'navigateur/site/**/*.js'],
    languageOptions: { globals: { ...globals.browser, ...globals.worker, ...globals.serviceworker } },
  },
  // Les tests navigateur et les bancs : Node, qui passe des fonctions à la
  // page (page.evaluate), d'où aussi les noms du navigateur.
  {
    files: ['tests/navigateur/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
