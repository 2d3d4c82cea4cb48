# Sourced by the scripts that run the program on a fixture home.
#
# fixture_env ROOT: points every folder the program and Qt read or write at ROOT: the home in
# ROOT/home (made empty when missing), the temporary and runtime folders beside it, and no Wine
# prefix or platform choice of the caller's. Run the fixture_home tool after it.
fixture_env() {
    local root
    root=$(cd "$1" && pwd -P)
    mkdir -p "$root/home" "$root/tmp" "$root/runtime"
    chmod 700 "$root/runtime"
    export HOME="$root/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_STATE_HOME="$HOME/.local/state"
    # The program's data folder is LOCALAPPDATA/CorvaneHub when it is set.
    export LOCALAPPDATA="$HOME/.local/share"
    export TMPDIR="$root/tmp"
    export XDG_RUNTIME_DIR="$root/runtime"
    # Every request the program makes for itself (the auction sync, item icons) meets a closed local
    # port through the standard proxy variables, which Qt follows: nothing leaves this machine.
    export https_proxy=http://127.0.0.1:9 http_proxy=http://127.0.0.1:9
    export HTTPS_PROXY="$https_proxy" HTTP_PROXY="$http_proxy"
    unset no_proxy NO_PROXY all_proxy ALL_PROXY
    # A real X server, whatever the test run chose for the other window tests.
    unset QT_QPA_PLATFORM WINEPREFIX XDG_DOCUMENTS_DIR WAYLAND_DISPLAY
}
