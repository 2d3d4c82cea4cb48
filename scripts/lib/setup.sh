# Shared by the build, test and fuzz scripts: installs what a fresh Debian 12 machine lacks.
# Sourced, not run.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Installing needs root: run this as root or install sudo." >&2
        return 1
    fi
}

apt_updated=0
# need_packages PACKAGE...: installs those of the packages that are not installed yet.
need_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    if [ "$apt_updated" -eq 0 ]; then
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        apt_updated=1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The tools every build needs.
need_build_tools() {
    need_packages cmake ninja-build g++ make pkg-config zlib1g-dev
}

# Qt 6 from Debian for the window and its tests. Without recommends it is a third of the size.
need_qt() {
    need_packages qt6-base-dev qt6-base-dev-tools
}

# need_locale_source NAME: the source of the locale NAME (for example de_DE), from which the build
# compiles the decimal-comma locale of the tests into its own folder (they find it through LOCPATH).
# Nothing is made in the system's locale archive: Debian's locale-gen empties it and builds it anew
# from /etc/locale.gen whenever the package locales is set up again (an upgrade of the C library
# does it), so a locale the tests had made there could be gone by the time they ran.
need_locale_source() {
    local name=$1
    need_packages locales
    if [ ! -f "/usr/share/i18n/locales/$name" ] || [ ! -f /usr/share/i18n/charmaps/UTF-8.gz ]; then
        echo "The locale source $name or the UTF-8 character map is missing from /usr/share/i18n," >&2
        echo "although the package locales is installed (are those paths excluded from dpkg?)." >&2
        return 1
    fi
}

# A private runtime folder, so that Qt does not warn and nothing lands in the user's own.
private_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d /tmp/corvane-runtime.XXXXXX)
        chmod 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
    fi
}
