// Sans les en-têtes de l'isolement, la page pose le service worker qui les
// ajoute, puis se recharge une fois : elle revient isolée.
if (!self.crossOriginIsolated && 'serviceWorker' in navigator) {
  navigator.serviceWorker.register('isolement.js').then(() => navigator.serviceWorker.ready).then(() => {
    if (sessionStorage.getItem('brevano-isolement') !== 'recharge') {
      sessionStorage.setItem('brevano-isolement', 'recharge');
      location.reload();
    }
  });
}
