/* KJCommDEC: turns the server's encoded payloads into plain text.
 *
 * An encoded payload is base64 (standard alphabet, with padding; blanks and
 * line breaks ignored) of a zlib stream of UTF-8 text. Both calls are safe to
 * make from several threads at once: the library keeps no state. */
#ifndef KJ_COMM_DEC_H
#define KJ_COMM_DEC_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes `length` UTF-16 units at `text`. Returns a new UTF-16 text of
 * *outLength units followed by a 0 unit, which the caller releases with
 * GB_FREE. A payload that is not valid gives the empty text. Returns null
 * only when memory runs out. `outLength` may be null. */
uint16_t* GB_DEC(const uint16_t* text, size_t length, size_t* outLength);

/* What *outLength of GB_DEC_LIMIT reads when the plain text was longer
 * than allowed. */
#define GB_DEC_TOO_LONG ((size_t)-1)

/* As GB_DEC, with the plain text held to at most `maxUnits` UTF-16 units:
 * the unpacking stops as soon as the text is sure to be longer (having made
 * at most about three bytes of UTF-8 per unit allowed, usually one), and the
 * call then gives the empty text with *outLength = GB_DEC_TOO_LONG. A caller
 * that binds this export pays no more than its bound for a payload that
 * unpacks to far more than its wire size. */
uint16_t* GB_DEC_LIMIT(const uint16_t* text, size_t length, size_t maxUnits, size_t* outLength);

/* Releases a text returned by GB_DEC or GB_DEC_LIMIT; null is ignored. */
void GB_FREE(uint16_t* text);

typedef uint16_t* (*GB_DEC_FN)(const uint16_t*, size_t, size_t*);
typedef uint16_t* (*GB_DEC_LIMIT_FN)(const uint16_t*, size_t, size_t, size_t*);
typedef void (*GB_FREE_FN)(uint16_t*);

#ifdef __cplusplus
}
#endif

#endif
