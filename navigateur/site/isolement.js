// Le service worker du site. Il sert chaque fichier du site, et lui seul :
// - avec les en-têtes de l'isolement entre origines (SharedArrayBuffer, qui
//   relie le juge et le programme de l'élève, n'existe que dans une page
//   isolée, et un espace web de cours ne sait souvent pas les envoyer) ;
// - avec la politique de sécurité du contenu (politique.js), qui ferme le
//   réseau au programme de l'élève même quand l'hébergeur ne l'envoie pas ;
// - hors ligne après la première visite : le site entier (la page, le juge,
//   Pyodide) est mis en cache à l'installation ; chaque fichier est demandé
//   au réseau d'abord et le cache suit la dernière version servie, si bien
//   qu'une nouvelle version remplace l'ancienne dès qu'elle est vue, et que
//   le cache ne sert que sans réseau.
importScripts('politique.js');

const CACHE = 'brevano-site';
const FICHIERS = ['./', 'index.html', 'style.css', 'page.mjs', 'lecture.mjs', 'lecture-navigateur.mjs', 'tube.mjs',
  'relais.mjs', 'eleve.worker.mjs', 'juge.worker.mjs', 'isolement-page.js', 'politique.js', 'candidat.py',
  'juge-navigateur.mjs', 'revue-navigateur.mjs', 'pyodide/pyodide.mjs', 'pyodide/pyodide.asm.mjs',
  'pyodide/pyodide.asm.wasm', 'pyodide/python_stdlib.zip', 'pyodide/pyodide-lock.json'];

// Installé, il prend tout le site d'un coup (cache: 'reload' : jamais une
// copie du cache HTTP d'une version plus ancienne) ; un fichier manquant fait
// échouer l'installation, et l'ancienne version reste en place.
self.addEventListener('install', (evenement) => evenement.waitUntil((async () => {
  const cache = await caches.open(CACHE);
  await cache.addAll(FICHIERS.map((f) => new Request(f, { cache: 'reload' })));
  await self.skipWaiting();
})()));
self.addEventListener('activate', (evenement) => evenement.waitUntil(self.clients.claim()));

function avecEntetes(reponse) {
  if (reponse.status === 0) return reponse;
  const entetes = new Headers(reponse.headers);
  entetes.set('Cross-Origin-Opener-Policy', 'same-origin');
  entetes.set('Cross-Origin-Embedder-Policy', 'require-corp');
  entetes.set('Cross-Origin-Resource-Policy', 'same-origin');
  entetes.set('Content-Security-Policy', self.POLITIQUE_DU_SITE);
  return new Response(reponse.body, { status: reponse.status, statusText: reponse.statusText, headers: entetes });
}

// Le même fichier que celui gardé (mêmes ETag, date et taille) n'est pas
// réécrit : Pyodide (13 Mo) est demandé à chaque exécution.
const MARQUES = ['etag', 'last-modified', 'content-length'];
const inchange = (garde, reponse) => garde && (reponse.headers.has('etag') || reponse.headers.has('last-modified'))
  && MARQUES.every((m) => garde.headers.get(m) === reponse.headers.get(m));

async function sers(demande) {
  const cache = await caches.open(CACHE);
  try {
    const reponse = await fetch(demande);
    if (reponse.status === 200 && demande.method === 'GET' && !inchange(await cache.match(demande), reponse)) {
      await cache.put(demande, reponse.clone()).catch(() => {});
    }
    return avecEntetes(reponse);
  } catch (panne) {
    const garde = await cache.match(demande, { ignoreSearch: true });
    if (!garde) throw panne;
    return avecEntetes(garde);
  }
}

self.addEventListener('fetch', (evenement) => {
  const demande = evenement.request;
  if (new URL(demande.url).origin !== self.location.origin) return;
  if (demande.cache === 'only-if-cached' && demande.mode !== 'same-origin') return;
  evenement.respondWith(sers(demande));
});
