/* Preloaded by the tests (LD_PRELOAD): the free space that statvfs reports
   is KERDAN_PLACE_LIBRE bytes when that variable is set, the file system's
   own otherwise. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/statvfs.h>

int statvfs(const char *chemin, struct statvfs *vfs) {
    int (*vraie)(const char *, struct statvfs *) = (int (*)(const char *, struct statvfs *))dlsym(RTLD_NEXT, "statvfs");
    if (vraie == NULL) return -1;
    int resultat = vraie(chemin, vfs);
    const char *place = getenv("KERDAN_PLACE_LIBRE");
    if (resultat == 0 && place != NULL) {
        vfs->f_frsize = 1;
        vfs->f_bsize = 1;
        vfs->f_bavail = vfs->f_bfree = strtoull(place, NULL, 10);
    }
    return resultat;
}
