#!/usr/bin/env python3
# Sert le site de l'élève en local, avec les en-têtes de l'isolement entre
# origines et la politique de sécurité du contenu du site (politique.js ; sans
# eux, la page les reçoit de son service worker) :
#   python3 outils/serveur-site.py [--port 8765] [dossier]   (build/navigateur/site par défaut)
# puis ouvrir http://127.0.0.1:8765/ dans Chromium, Firefox ou Safari. Écoute
# sur 127.0.0.1 seulement : la machine de l'élève, pas son réseau.
import argparse
import functools
import http.server
import json
from pathlib import Path


def politique_du_site(dossier):
    """La chaîne de politique.js (« self.POLITIQUE_DU_SITE = "…"; »), la seule."""
    texte = (dossier / "politique.js").read_text(encoding="utf-8")
    ligne = next(l for l in texte.splitlines() if l.startswith("self.POLITIQUE_DU_SITE = "))
    return json.loads(ligne.split(" = ", 1)[1].rstrip(";"))


class AvecIsolement(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".mjs": "text/javascript", ".js": "text/javascript", ".wasm": "application/wasm",
                      ".py": "text/plain; charset=utf-8", ".zip": "application/zip", ".json": "application/json"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Content-Security-Policy", self.politique)
        super().end_headers()


def main():
    racine = Path(__file__).resolve().parent.parent
    parametres = argparse.ArgumentParser(description="Sert le site de l'élève en local.")
    parametres.add_argument("--port", type=int, default=8765)
    parametres.add_argument("dossier", nargs="?", default=racine / "build/navigateur/site", type=Path)
    args = parametres.parse_args()
    if not (args.dossier / "index.html").is_file():
        raise SystemExit(f"serveur-site : pas de site dans {args.dossier} ; construisez-le : "
                         "cmake --preset navigateur && cmake --build --preset navigateur")
    AvecIsolement.politique = politique_du_site(args.dossier)
    serveur = http.server.ThreadingHTTPServer(("127.0.0.1", args.port),
                                              functools.partial(AvecIsolement, directory=str(args.dossier)))
    print(f"brevano : le site de l'élève sur http://127.0.0.1:{serveur.server_port}/", flush=True)
    try:
        serveur.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
