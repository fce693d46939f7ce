/* Gives a pseudo-terminal the modem lines of a cable, for the transfers of
 * the Windows programs under Wine in the tests: Wine's serial port waits
 * for incoming bytes through the modem status (TIOCMGET), which a
 * pseudo-terminal does not have, so without this a program under Wine
 * never hears the virtual radio. Preloaded into Wine (LD_PRELOAD) by
 * tests/wine/com-port.sh only; every other descriptor and request goes to
 * the system unchanged.
 *
 * On a pseudo-terminal's device side: TIOCMGET reports DTR, RTS, CTS, DSR
 * and carrier up (a cable plugged into a powered radio), and TIOCMSET,
 * TIOCMBIS and TIOCMBIC succeed and change nothing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

/* The device numbers of the pseudo-terminals' device side (Unix98). */
enum { PtySlaveFirstMajor = 136, PtySlaveLastMajor = 143 };

static int isPseudoTerminal(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode))
        return 0;
    const unsigned int kind = major(info.st_rdev);
    return kind >= PtySlaveFirstMajor && kind <= PtySlaveLastMajor;
}

int ioctl(int fd, unsigned long request, ...)
{
    static int (*system_ioctl)(int, unsigned long, ...);
    if (!system_ioctl)
        system_ioctl = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    switch (request) {
    case TIOCMGET:
        if (isPseudoTerminal(fd)) {
            *(int *)argument = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR | TIOCM_CAR;
            return 0;
        }
        break;
    case TIOCMSET:
    case TIOCMBIS:
    case TIOCMBIC:
        if (isPseudoTerminal(fd))
            return 0;
        break;
    default:
        break;
    }
    return system_ioctl(fd, request, argument);
}
