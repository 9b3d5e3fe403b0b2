// What a failed system call's error number means, in Dutch words for the user: the
// C library's own texts are English. Shared with the starter. On Windows the numbers
// are the C runtime's, which std::filesystem reports there.
#pragma once

#include <cerrno>
#include <string>

namespace verhulzen::platform {

inline std::string error_in_dutch(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "daarvoor hebt u geen rechten";
    case EROFS:
      return "de schijf is alleen-lezen";
    case ENOSPC:
      return "de schijf is vol";
#ifdef EDQUOT  // not on Windows
    case EDQUOT:
      return "uw deel van de schijfruimte is op";
#endif
    case ENOENT:
      return "een map op dat pad bestaat niet";
    case ENOTDIR:
      return "een deel van dat pad is geen map";
    case EEXIST:
      return "er staat al iets met die naam";
    case ELOOP:
      return "het pad leidt via een koppeling";
    case ENAMETOOLONG:
      return "het pad is te lang";
    case EIO:
      return "de schijf gaf een lees- of schrijffout";
    case EMFILE:
    case ENFILE:
      return "er zijn te veel bestanden tegelijk open";
    case ENOMEM:
      return "het geheugen is vol";
    default:
      return "het systeem meldt fout " + std::to_string(error);
  }
}

}  // namespace verhulzen::platform
