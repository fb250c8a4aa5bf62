// similitude.html : survoler un fragment commun l'avive des deux côtés ; y
// cliquer mène à son pendant (le lien même, sans script). Rien d'autre :
// tout ce que la page montre est écrit par brevano-classe.
'use strict';
document.addEventListener('mouseover', (evenement) => {
  const fragment = evenement.target.closest('a.f');
  for (const vif of document.querySelectorAll('a.f.vif')) vif.classList.remove('vif');
  if (!fragment) return;
  const section = fragment.closest('section');
  for (const pareil of section.querySelectorAll(`a.f[data-f="${fragment.dataset.f}"]`)) pareil.classList.add('vif');
});
