/*
 * Opens an OpenGL 3.3 core context on an EGL pixel buffer, for drawing with no window. Create
 * takes the steps in the order EGL needs (display, API, config, context, surface, make current)
 * and gives null at the first that fails. The destructor undoes whatever steps were reached.
 */
#include "platform/gfx/egl_offscreen_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace platform::gfx {
namespace {

EGLDisplay OpenDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    // The platform call is an extension, so its pointer may be null; the default display is the
    // fallback both then and when the call gives no display.
    if (getPlatformDisplay) display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
    return display;
}

}  // namespace

std::unique_ptr<EglOffscreenSurface> EglOffscreenSurface::Create(int width, int height) {
    // Owned from the start, so each early return below runs the destructor on what exists so far.
    std::unique_ptr<EglOffscreenSurface> s(new EglOffscreenSurface());
    s->display_ = OpenDisplay();
    if (s->display_ == EGL_NO_DISPLAY) return nullptr;
    // EGL starts each thread on OpenGL ES; without this the context call would ask for an ES
    // context.
    if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(s->display_, configAttributes, &config, 1, &count) || count < 1) return nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    s->context_ = eglCreateContext(s->display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (s->context_ == EGL_NO_CONTEXT) return nullptr;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    s->surface_ = eglCreatePbufferSurface(s->display_, config, surfaceAttributes);
    if (s->surface_ == EGL_NO_SURFACE) return nullptr;
    s->size_ = Size{width, height};
    if (!s->MakeCurrent()) return nullptr;
    return s;
}

EglOffscreenSurface::~EglOffscreenSurface() {
    if (display_ == EGL_NO_DISPLAY) return;
    // A context or surface that is still current is only marked for destruction, so both are
    // released from the thread first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

bool EglOffscreenSurface::MakeCurrent() { return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE; }

void EglOffscreenSurface::SwapBuffers() {
    eglSwapBuffers(display_, surface_);
    ++swaps_;
}

void EglOffscreenSurface::SetSwapInterval(int interval) {
    interval_ = interval;
    eglSwapInterval(display_, interval);
}

void* EglOffscreenSurface::GetProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace platform::gfx
