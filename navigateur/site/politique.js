// La politique de sécurité du contenu (Content-Security-Policy) du site, en
// un seul endroit : le service worker (isolement.js) la pose sur chaque
// réponse qu'il sert, outils/serveur-site.py la lit ici pour son en-tête.
// Le programme de l'élève n'atteint rien hors des fichiers du site : ni
// requête (connect-src), ni script ou worker d'ailleurs, ni eval (Pyodide
// compile son WebAssembly, rien de plus) ; la revue vit dans un cadre blob:
// de la page même, ses scripts passés en blob: par la page.
self.POLITIQUE_DU_SITE = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval' blob:; worker-src 'self'; connect-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; frame-src blob:; child-src blob:; manifest-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'self'";
