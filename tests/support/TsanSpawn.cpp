// ThreadSanitizer builds of the test programs only.
//
// QProcess (Qt 6.4) starts a program with clone(CLONE_VM | CLONE_VFORK): the
// child runs in the parent's memory until it execs. The sanitizer's clone
// wrapper treats every clone as a fork and adjusts its per-thread state in the
// child, which here is the parent's own state. GCC 12's runtime is then left
// ignoring the starting thread's locks (races that are none, on whatever that
// thread guards with a mutex later), Clang 14's ignoring the thread's memory
// accesses altogether (real races go unseen); with another thread already
// running GCC's does the latter too. A real fork is modelled correctly by
// both, so a vfork-style clone is turned into one here, as the sanitizer does
// with vfork() itself. The child only execs, so the copy costs nothing but
// time.

#include <cstdarg>
#include <sched.h>
#include <sys/types.h>

extern "C" int __interceptor_clone(int (*fn)(void *), void *stack, int flags, void *arg, pid_t *parentTid,
                                   void *tls, pid_t *childTid);

extern "C" int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    // The optional arguments are read whether or not the caller passed them,
    // as the sanitizer's own wrapper does; clone only looks at those its
    // flags name.
    va_list rest;
    va_start(rest, arg);
    auto *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    auto *childTid = va_arg(rest, pid_t *);
    va_end(rest);
    constexpr int VforkStyle = CLONE_VM | CLONE_VFORK;
    if ((flags & VforkStyle) == VforkStyle && !(flags & CLONE_THREAD))
        flags &= ~VforkStyle;
    return __interceptor_clone(fn, stack, flags, arg, parentTid, tls, childTid);
}
