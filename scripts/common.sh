# shellcheck shell=bash
# What the scripts share. Sourcing it moves to the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

PYTHON=/usr/bin/python3

# Answers --help with the comment at the top of the calling script.
help_if_asked() {
  case " $* " in
    *" --help "* | *" -h "*) sed -n '2,/^[^#]/s/^# \?//p' "scripts/$(basename "$0")" && exit 0 ;;
  esac
}

# install PACKAGE...: uses sudo only when something is missing.
install() {
  local missing=() root=() package
  for package; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || root=(sudo)
  echo "Installing ${missing[*]}"
  # Another run that installs at the same time holds apt's locks for a while.
  local wait=(-o DPkg::Lock::Timeout=600)
  "${root[@]}" apt-get -qq "${wait[@]}" update
  "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq "${wait[@]}" install -y --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# install_for GROUP: the packages of that group of packages.txt, and of those before it.
install_for() {
  # shellcheck disable=SC2046
  install $(awk -v last="[$1]" '/^\[/ { if (done) exit; done = $0 == last; next } !/^#/' scripts/packages.txt)
}

# build PRESET [TARGET...]
build() {
  [[ -f build/$1/build.ninja ]] || cmake --preset "$1" --log-level=WARNING
  ninja -C "build/$1" --quiet "${@:2}"
}
