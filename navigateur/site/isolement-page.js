// Le service worker du site (isolement.js) est posé à chaque visite : il
// garde le site pour la prochaine, sans réseau. Une page sans les en-têtes de
// l'isolement entre origines (un espace web qui ne les envoie pas) se
// recharge une fois qu'il est prêt : elle revient isolée, par lui.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('isolement.js').then(() => navigator.serviceWorker.ready).then(() => {
    if (self.crossOriginIsolated) return;
    if (sessionStorage.getItem('brevano-isolement') !== 'recharge') {
      sessionStorage.setItem('brevano-isolement', 'recharge');
      location.reload();
    }
  });
}
