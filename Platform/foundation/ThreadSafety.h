#pragma once
// Clang's thread-safety attributes: what a mutex guards and which functions expect it held, so
// that a build with -Wthread-safety (the clang-threads preset) refuses a guarded member read or
// written without its lock, and a helper called without the lock it needs. Other compilers see
// nothing. Use them with platform::Mutex and platform::MutexLock (Mutex.h): std::mutex carries no
// capability of its own.
//
//   CAPABILITY(name)          a class that is a lock (Mutex)
//   SCOPED_CAPABILITY         a class whose objects hold a lock for their lifetime (MutexLock)
//   GUARDED_BY(mutex)         a member read or written only with `mutex` held
//   PT_GUARDED_BY(mutex)      a pointer member whose target is accessed only with `mutex` held
//   REQUIRES(mutex...)        a function called with the mutexes held (and leaving them held)
//   EXCLUDES(mutex...)        a function called without them (it takes them itself)
//   ACQUIRE / RELEASE / TRY_ACQUIRE(result)   functions that take or let go of a lock
//   ASSERT_CAPABILITY(mutex)  a function after whose return the lock is known to be held
//   RETURN_CAPABILITY(mutex)  a function that returns a reference to that lock
//   NO_THREAD_SAFETY_ANALYSIS a function the analysis cannot follow; say why beside it

#if defined(__clang__)
#define ORVALA_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ORVALA_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) ORVALA_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY ORVALA_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) ORVALA_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) ORVALA_THREAD_ANNOTATION(pt_guarded_by(x))
#define ACQUIRED_BEFORE(...) ORVALA_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define ACQUIRED_AFTER(...) ORVALA_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define REQUIRES(...) ORVALA_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define REQUIRES_SHARED(...) ORVALA_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define ACQUIRE(...) ORVALA_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) ORVALA_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) ORVALA_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) ORVALA_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) ORVALA_THREAD_ANNOTATION(assert_capability(x))
#define RETURN_CAPABILITY(x) ORVALA_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS ORVALA_THREAD_ANNOTATION(no_thread_safety_analysis)
