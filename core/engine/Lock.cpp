#include "core/engine/Lock.h"

void CLock::lock() { m_hLock.lock(); }

bool CLock::try_lock() { return m_hLock.try_lock(); }

void CLock::unlock() { m_hLock.unlock(); }
