/*
 * Counts live CMsgHook objects per thread; the hook counts as installed while that count is
 * positive.
 */
#include "controls/msg_hook.h"

namespace yul {

namespace {
thread_local int t_references = 0;
}  // namespace

CMsgHook::CMsgHook() { ++t_references; }
CMsgHook::~CMsgHook() { --t_references; }
bool CMsgHook::IsInstalled() { return t_references > 0; }
int CMsgHook::References() { return t_references; }

}  // namespace yul
