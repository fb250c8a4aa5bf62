#!/usr/bin/env bash
# eslint (règles recommandées, outils/lint/eslint.config.mjs) sur tout le
# JavaScript du dépôt, à la version du verrou (outils/lint/package-lock.json,
# installée par outils/installe.sh). Les arguments vont à eslint (--fix…).
set -euo pipefail
cd "$(dirname "$0")/../.."
eslint=outils/lint/node_modules/.bin/eslint
if [ ! -x "$eslint" ]; then
  echo "lint : eslint absent ; installez-le : (cd outils/lint && npm ci)" >&2
  exit 2
fi
exec "$eslint" --config outils/lint/eslint.config.mjs --max-warnings 0 "$@" .
