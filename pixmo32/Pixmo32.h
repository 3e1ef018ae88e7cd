/* Pixmo32: reads and writes GIF files, turns them into 32-bit screen bitmaps
 * with transparency masks, and plays GIF animations into a host window.
 *
 * Link with -lPixmo32 (CMake target Pixmo32). All functions have C linkage.
 *
 * Errors: GetFileInformation, ReadGraphicFile and WriteGraphicFile set a
 * per-process error code (0 first, then the code of what went wrong);
 * dzBitmapsFromGif and dzPlayGif set it to the decoder's result. Read it with
 * GetError directly after the call. The codes are
 *   0 "No error"                         5 "Unsupported function" (never set)
 *   1 "Error opening the file"           6 "Error creating the file"
 *   2 "Corrupted or badly formed file"   7 "Error writing the file"
 *   3 "Error reading the file"           8 "Too many bits for the destination"
 *   4 "Error allocating memory"
 *
 * Limits: ReadGraphicFile, dzBitmapsFromGif, dzPlayGif and dzPlayGifOnce read
 * no image of more pixels than the pixel limit (PixmoSetPixelLimit, by default
 * 64 megapixels); they fail with code 4 before allocating anything for it.
 *
 * Threads: the reading, writing and bitmap functions share process-wide state
 * without locks and are meant to be called from one thread. Each animation
 * runs on a worker thread of its own that calls the host window's callbacks.
 */
#ifndef PIXMO32_H
#define PIXMO32_H

#include <stdint.h>

#if defined(_WIN32)
#define PIXMO32_API __declspec(dllexport)
#else
#define PIXMO32_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Packed bitmap blocks ------------------------------------------------
 * A block is one malloc'ed byte block holding a packed device-independent
 * bitmap, all fields little-endian:
 *   offset  0  uint32 header size (40)      offset 20 uint32 image size
 *   offset  4  int32  width                  offset 24 int32  x, y resolution (0)
 *   offset  8  int32  height (> 0: bottom-up) offset 32 uint32 colours used
 *   offset 12  uint16 planes (1)             offset 36 uint32 colours important
 *   offset 14  uint16 bits per pixel (1, 4, 8)
 *   offset 16  uint32 compression (0)
 *   then the colour table (colours used entries of blue, green, red, 0) and
 *   the pixel rows, bottom row first, each padded to a multiple of 4 bytes.
 * 1-bit rows hold the leftmost pixel in the most significant bit, 4-bit rows
 * in the high nibble. The caller releases a block it receives with free(). */

/* "GIF" */
PIXMO32_API const char* GetFileExtension(void);
/* 256 (version 1.0) */
PIXMO32_API unsigned short GetLibraryVersion(void);
PIXMO32_API const char* GetCopyright(void);
/* "GIF supports from one to eight bits of color.\n\n" */
PIXMO32_API const char* GetNotice(void);
/* Returns the last error code; copies its message (at most 64 bytes with the
 * terminating NUL) into message unless it is null. */
PIXMO32_API unsigned short GetError(char* message);
/* Header and colour table of the file's first image, image size 0 and no
 * pixel rows; null on failure. */
PIXMO32_API void* GetFileInformation(const char* path);
/* The file's first image as a block, or null. A block is also returned when
 * the image data is damaged: GetError then says 2 (or 4), and the rows
 * decoded before the damage are filled in. */
PIXMO32_API void* ReadGraphicFile(const char* path);
/* Sets the largest number of pixels (width * height) an image may have to be
 * read, and returns the limit before the call; 0 only returns it. For an
 * animation the limit covers all its frames and its screen together.
 * GetFileInformation, which allocates no pixels, describes larger images
 * too. The default is 67108864 (8192 x 8192). */
PIXMO32_API uint64_t PixmoSetPixelLimit(uint64_t pixels);
/* Writes a 1-, 4- or 8-bit block as a GIF89a file. 1 on success, 0 on
 * failure, in which case no file is left at path. The block stays the
 * caller's. */
PIXMO32_API unsigned short WriteGraphicFile(const char* path, const void* block);

/* ---- Screen bitmaps, palettes and the host window ------------------------ */

/* A 32-bit screen bitmap: pixels 0x00RRGGBB, rows top-down, width * height
 * values without padding (QImage::Format_RGB32 can wrap them). */
typedef struct PixmoBitmap PixmoBitmap;
/* A logical palette of up to 256 entries. */
typedef struct PixmoPalette PixmoPalette;

typedef struct PixmoPaletteEntry {
  uint8_t red, green, blue;
  uint8_t flags; /* PIXMO_PALETTE_EXPLICIT: red is an index into the system palette */
} PixmoPaletteEntry;
#define PIXMO_PALETTE_EXPLICIT 0x02

/* Pixels and size of a bitmap; width or height may be null. */
PIXMO32_API const uint32_t* PixmoBitmapPixels(const PixmoBitmap* bitmap, int* width, int* height);
/* Number of entries; copies them into entries (room for 256) unless it is null. */
PIXMO32_API int PixmoPaletteEntries(const PixmoPalette* palette, PixmoPaletteEntry* entries);
/* Deletes a bitmap or palette returned by this library; null is ignored. */
PIXMO32_API void PixmoDeleteObject(void* object);

/* The window the dz functions draw into, supplied by the host. The library
 * copies the struct; context must stay valid until dzStopGif has returned.
 * Animations call capture, show and usePalette on their worker thread. */
typedef struct PixmoWindow {
  void* context;
  /* Copies the client area at (x, y), width * height, into pixels (0x00RRGGBB,
   * top-down). Returns 0 when it cannot; the area then counts as black. */
  int (*capture)(void* context, int x, int y, int width, int height, uint32_t* pixels);
  /* Shows width * height pixels (0x00RRGGBB, top-down) at (x, y). */
  void (*show)(void* context, int x, int y, int width, int height, const uint32_t* pixels);
  /* Selects and realizes a palette; may be null. */
  void (*usePalette)(void* context, const PixmoPalette* palette);
} PixmoWindow;

/* Palette modes of dzBitmapsFromGif, dzPlayGif and dzPlayGifOnce; a palette
 * is made only for 8-bit images. */
#define PIXMO_PALETTE_NONE 0
#define PIXMO_PALETTE_SYSTEM 1  /* 256 explicit entries: system palette index i */
#define PIXMO_PALETTE_CUBE 2    /* 256 entries of an 8 x 8 x 4 colour cube */
#define PIXMO_PALETTE_IMAGE 3   /* the image's own colour table */
#define PIXMO_NO_TRANSPARENCY 4 /* no palette, and transparency is ignored */

/* Reads the file's first image into *image and, for a transparent image, its
 * mask into *mask (white where the image is transparent, black elsewhere; the
 * image is black there), and the palette of the mode into *palette. Outputs
 * not made are null; a file without an image gives 1 with all three null.
 * window may be null; its usePalette is called when a palette is made.
 * Returns 1 on success, 0 on failure. The caller deletes the outputs with
 * PixmoDeleteObject. */
PIXMO32_API int dzBitmapsFromGif(const PixmoWindow* window, const char* path, unsigned short mode,
                                 PixmoBitmap** mask, PixmoBitmap** image, PixmoPalette** palette);

typedef struct PixmoAnimation PixmoAnimation;

/* Decodes every image of the file, then plays them in a loop at (x, y) of the
 * window on a worker thread of idle priority, starting from what the window
 * showed there. Frames with disposal 2 or 3 start again from that
 * background; delays below 6/100 s play at 60 ms. A file with one image is
 * drawn once. Returns the animation, or null on failure. */
PIXMO32_API PixmoAnimation* dzPlayGif(const PixmoWindow* window, int x, int y, const char* path,
                                      unsigned short mode);
/* Like dzPlayGif, but the sequence plays once and its last frame stays. Other
 * animations go on as they were started. */
PIXMO32_API PixmoAnimation* dzPlayGifOnce(const PixmoWindow* window, int x, int y,
                                          const char* path, unsigned short mode);
/* Stops the animation and waits up to 5 seconds for its thread to end; the
 * animation must not be used afterwards. Null is ignored. Returns 1. */
PIXMO32_API int dzStopGif(PixmoAnimation* animation);

#ifdef __cplusplus
}
#endif

#endif
