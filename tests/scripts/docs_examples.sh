#!/usr/bin/env bash
# The worked examples of the guides run as written, against the game just built: the
# transcripts of docs/on-screen.md (each command prints what the page shows) and the README's
# headless example (it exits 0).
# Usage: docs_examples.sh BERRIMAX SOURCE_DIR
set -u
python3 "$2/tests/scripts/lib/doc_examples.py" "$1" "$2/docs/on-screen.md" "$2/README.md"
