#include "platform/system/UiDispatcher.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<UiDispatcher*> g_dispatcher = nullptr;

}  // namespace

void InstallUiDispatcher(UiDispatcher* dispatcher)
{
    g_dispatcher = dispatcher;
}

UiDispatcher* GetUiDispatcher()
{
    return g_dispatcher;
}

}  // namespace platform
