# Debian 12 packages the build, the programs and the tests need. Sourced by the other scripts.
OSTRAVELT_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-ibase libqt6sql6-psql libqt6sql6-mysql libqt6sql6-sqlite libqt6sql6-odbc
  firebird3.0-server-core firebird3.0-utils firebird-dev libfbclient2
  firebird3.0-server   # the private Firebird server of the tests (scripts/test-servers.sh)
  libqscintilla2-qt6-dev libzip-dev libdtl-dev unixodbc-dev odbc-postgresql odbc-mariadb libsqliteodbc
  tdsodbc odbc-mdbtools mdbtools mdbtools-dev pxlib-dev libfreexl-dev libpq-dev libsqlite3-dev libmariadb-dev
  libxlsxwriter-dev qt6-translations-l10n
  libsodium-dev
  postgresql mariadb-server libgtest-dev systemd util-linux passwd
  sqlite3   # the command-line program of the bulk benchmark's floor (bench/bulk_bench.cpp)
  poppler-utils   # pdftotext and pdftoppm: the tests read printed PDF files back, the screenshots render them
)

# Installs the missing packages when run as root; otherwise prints the command to run and fails.
ostravelt_install_packages() {
  local missing=()
  local p
  for p in "${OSTRAVELT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Pacotes ausentes. Execute como root:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
    return 1
  fi
  echo "Instalando pacotes: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
