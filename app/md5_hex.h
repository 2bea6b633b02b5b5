#pragma once
// The MD5 text digest lives with the shell's shared helpers.
#include "app/util/md5_hex_string.h"
