#pragma once
// The hardware-cursor flag belongs to the render device services; the
// settings loader switches it to the opposite of the "SoftWareCursor" setting.
#include "core/ui/render_device.h"
