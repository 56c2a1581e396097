#pragma once
// Why a system call failed, in the program's language: a short Spanish
// reason for an errno value, for messages that name the cause. The C
// library's own texts follow the locale, which is usually not Spanish and
// may be anything; these do not.
#include <cerrno>
#include <cstdio>

namespace dorvan {

// A short UTF-8 reason, lower case, no final stop ("no queda espacio en el
// disco"). Values without a text of their own give "error del sistema N",
// built in a buffer of the calling thread that the next such call reuses.
inline const char* errnoText(int err) {
    switch (err) {
        case 0:
            return "sin error";
        case ENOSPC:
            return "no queda espacio en el disco";
        case EFBIG:
            return "el archivo supera el tamaño permitido";
        case EDQUOT:
            return "se ha agotado la cuota de disco";
        case EACCES:
            return "permiso denegado";
        case EPERM:
            return "operación no permitida";
        case ENOENT:
            return "no existe el archivo o la carpeta";
        case ENOTDIR:
            return "una parte de la ruta no es una carpeta";
        case EISDIR:
            return "es una carpeta";
        case ENOTEMPTY:
            return "la carpeta no está vacía";
        case EROFS:
            return "el disco es de solo lectura";
        case EEXIST:
            return "el archivo ya existe";
        case EXDEV:
            return "el destino está en otro sistema de archivos";
        case EIO:
            return "error de entrada/salida";
        case EPIPE:
            return "la tubería está cerrada";
        case EBADF:
            return "descriptor de archivo no válido";
        case ENAMETOOLONG:
            return "el nombre es demasiado largo";
        case ELOOP:
            return "demasiados enlaces simbólicos";
        case EMFILE:
            return "demasiados archivos abiertos";
        case ENFILE:
            return "demasiados archivos abiertos en el sistema";
        case ENXIO:
            return "el dispositivo no existe o no está conectado";
        case ENODEV:
            return "el dispositivo no existe";
        case ETXTBSY:
            return "el archivo está en uso";
        case EBUSY:
            return "el dispositivo o el recurso está ocupado";
        case EINTR:
            return "llamada interrumpida";
        case EAGAIN:
            return "recurso no disponible por ahora";
        case EINVAL:
            return "argumento no válido";
        case ENOMEM:
            return "no queda memoria";
        case ESPIPE:
            return "el archivo no admite posicionamiento";
        case ENOTTY:
            return "no es una terminal";
        case EOVERFLOW:
            return "valor demasiado grande";
        case ENOLCK:
            return "no quedan bloqueos disponibles";
        case ESTALE:
            return "el archivo ya no existe en el servidor";
        case ENOTSUP:
            return "operación no admitida";
        case ENOSYS:
            return "función no disponible";
        case ETIMEDOUT:
            return "se agotó el tiempo de espera";
        case ECONNREFUSED:
            return "conexión rechazada";
        case ENOTSOCK:
            return "no es un socket";
        case ENOEXEC:
            return "formato de ejecutable no válido";
        case E2BIG:
            return "la lista de argumentos es demasiado larga";
        case ERANGE:
            return "resultado fuera de rango";
        case EDOM:
            return "argumento fuera de dominio";
        case ESRCH:
            return "no existe el proceso";
        case ECHILD:
            return "no hay procesos hijos";
        default:
            break;
    }
    static thread_local char other[40];
    std::snprintf(other, sizeof other, "error del sistema %d", err);
    return other;
}

}  // namespace dorvan
