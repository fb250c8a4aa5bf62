document.querySelectorAll('#classe th').forEach((th, colonne) => {
  th.addEventListener('click', () => {
    const corps = document.querySelector('#classe tbody');
    const sens = th.getAttribute('aria-sort') === 'ascending' ? -1 : 1;
    document.querySelectorAll('#classe th').forEach(t => t.removeAttribute('aria-sort'));
    th.setAttribute('aria-sort', sens > 0 ? 'ascending' : 'descending');
    const valeur = tr => tr.children[colonne].dataset.valeur ?? tr.children[colonne].textContent;
    const lignes = Array.from(corps.rows);
    lignes.sort((a, b) => {
      const x = valeur(a), y = valeur(b);
      const nx = parseFloat(x), ny = parseFloat(y);
      const c = !isNaN(nx) && !isNaN(ny) ? nx - ny : x.localeCompare(y, 'fr');
      return sens * c;
    });
    lignes.forEach(l => corps.appendChild(l));
  });
});
