/*
 * Each window lives in one function-local static, built on the first Instance call.
 */
#include "windows/card/iris_card_assemble.h"

CIrisCardAssembleWnd& CIrisCardAssembleWnd::Instance() {
    static CIrisCardAssembleWnd window;
    return window;
}

CIrisCardExtensionWnd& CIrisCardExtensionWnd::Instance() {
    static CIrisCardExtensionWnd window;
    return window;
}
