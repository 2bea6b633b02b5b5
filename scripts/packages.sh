# Sourced by the set-up scripts: installs the Debian packages the project needs,
# calling apt-get only for those that are missing.
# One package a line, so that additions merge cleanly. The fonts are those the interface
# text draws with: Japanese (IPA Gothic), Thai (TLWG), Latin (DejaVu).
VYR_BUILD_PACKAGES="
    g++
    cmake
    ninja-build
    lld
    pkg-config
    libssl-dev
    libegl-dev
    libgl-dev
    libgl1-mesa-dri
    libegl-mesa0
    libsdl2-dev
    libfreetype-dev
    libfontconfig-dev
    libstb-dev
    libjpeg62-turbo-dev
    fonts-ipafont-gothic
    fonts-thai-tlwg
    fonts-dejavu-core
    libopenal-dev
    libvorbis-dev
    libogg-dev
    libavformat-dev
    libavcodec-dev
    libswresample-dev
    libswscale-dev
    libavutil-dev
    ca-certificates
    libtinyxml-dev
    libwebkit2gtk-4.1-dev
    libpng-dev
    libjpeg62-turbo-dev
"
VYR_TEST_PACKAGES="
    libgtest-dev
    libtsan2
    libgmock-dev
    libbenchmark-dev
    imagemagick
    xauth
    xdotool
    xvfb
    zlib1g-dev
"

vyr_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update
        apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

vyr_jobs() {
    nproc 2>/dev/null || echo 2
}
