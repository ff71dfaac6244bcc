/* The least work of slicing many JPEG pictures into JPEG tiles: libjpeg-turbo decoding each
 * picture and encoding its tiles at quality 100 into memory, one picture per thread on
 * THREADS threads, in one process: no files written, no process started per picture, no
 * page. With "ycc" the decoded rows stay YCbCr and the tiles are encoded from them, leaving
 * out both colour conversions.
 *   batch_floor THREADS COLUMNS ROWS ycc|rgb PICTURE... */
#include <pthread.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

/* main fills these before it starts a thread and the workers only read them, so they need no lock.
   next_picture is the one shared value that changes during the run. */
static int columns, rows, ycc, count;
static char** pictures;
/* Ends above count, because each worker takes one index too many to learn that no picture is left. */
static int next_picture;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

/* Neighbouring tiles compute their common edge with the same division, so they neither overlap nor
   leave a gap: width 100 in 3 columns gives edges 0, 33, 66 and 100. */
static void encode_tile(const unsigned char* pixels, int width, int height, int bytes, int c,
                        int r) {
    const int x0 = c * width / columns, x1 = (c + 1) * width / columns;
    const int y0 = r * height / rows, y1 = (r + 1) * height / rows;
    struct jpeg_compress_struct info;
    struct jpeg_error_mgr errors;
    unsigned char* out = NULL;
    unsigned long size = 0;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    /* With a null buffer and size 0 the library allocates the output and grows it as needed.
       Destroying the compressor does not release it, hence the free at the end. */
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = (JDIMENSION)(x1 - x0);
    info.image_height = (JDIMENSION)(y1 - y0);
    info.input_components = bytes;
    /* Has to be set before jpeg_set_defaults, which picks the file's colour space from it. */
    info.in_color_space = ycc ? JCS_YCbCr : JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        /* Points straight into the decoded picture, so no tile is copied. Rows are a whole picture
           width apart, not a tile width. */
        JSAMPROW row =
            (JSAMPROW)pixels + ((size_t)(y0 + (int)info.next_scanline) * width + x0) * bytes;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    free(out);
}

static void slice(const char* name) {
    FILE* in = fopen(name, "rb");
    if (!in) {
        perror(name);
        exit(1);
    }
    struct jpeg_decompress_struct info;
    struct jpeg_error_mgr errors;
    /* The standard handler exits on a fatal error, so one broken picture ends the whole run. */
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    /* jpeg_read_header sets a default here, so the choice must come after it and before
       decompression starts. */
    info.out_color_space = ycc ? JCS_YCbCr : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const int width = (int)info.output_width, height = (int)info.output_height;
    const int bytes = ycc ? 3 : 4;
    unsigned char* pixels = malloc((size_t)width * height * bytes);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + (size_t)info.output_scanline * width * bytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    fclose(in);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            encode_tile(pixels, width, height, bytes, c, r);
        }
    }
    free(pixels);
}

static void* worker(void* unused) {
    (void)unused;
    for (;;) {
        pthread_mutex_lock(&lock);
        /* Only taking the index is locked; slicing runs outside, so pictures proceed in parallel. */
        const int index = next_picture++;
        pthread_mutex_unlock(&lock);
        if (index >= count) {
            return NULL;
        }
        slice(pictures[index]);
    }
}

int main(int argc, char** argv) {
    const int threads = argc > 1 ? atoi(argv[1]) : 0;
    if (argc < 6 || threads < 1 || threads > 1024 ||
        (strcmp(argv[4], "ycc") != 0 && strcmp(argv[4], "rgb") != 0)) {
        fprintf(stderr, "usage: batch_floor THREADS COLUMNS ROWS ycc|rgb PICTURE...\n");
        return 1;
    }
    columns = atoi(argv[2]);
    rows = atoi(argv[3]);
    ycc = strcmp(argv[4], "ycc") == 0;
    pictures = argv + 5;
    count = argc - 5;
    /* Slot 0 stays unused, since the main thread is the first worker: THREADS 4 starts three more. */
    pthread_t others[1024];
    for (int i = 1; i < threads; ++i) {
        if (pthread_create(&others[i], NULL, worker, NULL) != 0) {
            fprintf(stderr, "batch_floor: cannot start thread %d\n", i + 1);
            return 1;
        }
    }
    worker(NULL);
    /* Returning from main earlier would end the process with pictures still in work. */
    for (int i = 1; i < threads; ++i) {
        pthread_join(others[i], NULL);
    }
    return 0;
}
