#!/usr/bin/env bash
# Sets up and starts the desktop program: packages (as root), a Release build, and the
# program folder laid out with Dados/, Depara/, Logs/ and Ostravelt.cfg.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ostravelt_install_packages

BUILD_DIR=${OSTRAVELT_BUILD_DIR:-build-release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRAVELT_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

HOME_DIR=${OSTRAVELT_HOME:-$PWD/$BUILD_DIR/bin}
mkdir -p "$HOME_DIR/Dados" "$HOME_DIR/Depara" "$HOME_DIR/Logs"
[ -f "$HOME_DIR/Ostravelt.cfg" ] || { : > "$HOME_DIR/Ostravelt.cfg"; chmod 600 "$HOME_DIR/Ostravelt.cfg"; }
export OSTRAVELT_HOME="$HOME_DIR"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Nenhuma tela gráfica disponível (DISPLAY vazio)."
  echo "Para executar sem tela, use o Xvfb:"
  echo "  apt-get install -y xvfb xauth && xvfb-run -a scripts/run.sh"
  echo "ou, sem janela visível: QT_QPA_PLATFORM=offscreen scripts/run.sh"
  exit 1
fi
exec "$BUILD_DIR/bin/Ostravelt" "$@"
