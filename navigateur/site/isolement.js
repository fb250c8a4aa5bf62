// Le service worker de l'isolement entre origines. SharedArrayBuffer, qui
// relie le juge et le programme de l'élève, n'existe que dans une page isolée
// (en-têtes Cross-Origin-Opener-Policy et Cross-Origin-Embedder-Policy) ; un
// espace web de cours ne sait souvent pas les envoyer : ce service worker les
// ajoute aux réponses du site lui-même, et à elles seules.
self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (evenement) => evenement.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (evenement) => {
  const demande = evenement.request;
  if (new URL(demande.url).origin !== self.location.origin) return;
  if (demande.cache === 'only-if-cached' && demande.mode !== 'same-origin') return;
  evenement.respondWith(fetch(demande).then((reponse) => {
    if (reponse.status === 0) return reponse;
    const entetes = new Headers(reponse.headers);
    entetes.set('Cross-Origin-Opener-Policy', 'same-origin');
    entetes.set('Cross-Origin-Embedder-Policy', 'require-corp');
    entetes.set('Cross-Origin-Resource-Policy', 'same-origin');
    return new Response(reponse.body, { status: reponse.status, statusText: reponse.statusText, headers: entetes });
  }));
});
