/* The least work that slicing a JPEG into a grid of JPEG tiles can take: decode the
 * picture once with libjpeg-turbo, then encode each tile at quality 100 straight from the
 * decoded rows, on two threads. It writes the tiles like tavelin-slice does, and prints the
 * wall time of the decode and of the encodes on stderr.
 *   slice_floor IN.jpg OUT_FOLDER COLUMNS ROWS */
#include <pthread.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <jpeglib.h>

/* Rows lie one after another without padding, four bytes a pixel. The array is filled before the
   second thread starts and freed after it is joined, so the encoders read it without the lock. */
static unsigned char* pixels;
static int width, height, columns, rows;
static const char* folder;
/* Index of the next tile to hand out, counted row by row; the lock guards it while the workers
   run. */
static int next_tile;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static void encode_tile(int index) {
    const int c = index % columns, r = index / columns;
    /* Each tile ends where its neighbour starts, so rounding leaves no gap or overlap: width 10 in
       3 columns gives edges 0, 3, 6 and 10. */
    const int x0 = c * width / columns, x1 = (c + 1) * width / columns;
    const int y0 = r * height / rows, y1 = (r + 1) * height / rows;
    char name[4096];
    /* Column first, both from 1: index 5 in 3 columns is c = 2, r = 1, so "3-2.jpg". */
    snprintf(name, sizeof name, "%s/%d-%d.jpg", folder, c + 1, r + 1);
    FILE* out = fopen(name, "wb");
    if (!out) {
        perror(name);
        exit(1);
    }
    struct jpeg_compress_struct info;
    struct jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = (JDIMENSION)(x1 - x0);
    info.image_height = (JDIMENSION)(y1 - y0);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    /* The defaults depend on in_color_space, so it is set before; they also reset the quality, so
       that is set after. */
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        /* The stride is the whole picture's width, not the tile's, so the encoder reads the shared
           rows without a copy. */
        JSAMPROW row = pixels + ((size_t)(y0 + (int)info.next_scanline) * width + x0) * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    fclose(out);
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void* worker(void* unused) {
    (void)unused;
    for (;;) {
        pthread_mutex_lock(&lock);
        /* The claimed index is kept in a local, so the slow encoding runs outside the lock. */
        const int index = next_tile++;
        pthread_mutex_unlock(&lock);
        if (index >= columns * rows) {
            return NULL;
        }
        encode_tile(index);
    }
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: slice_floor IN.jpg OUT_FOLDER COLUMNS ROWS\n");
        return 1;
    }
    folder = argv[2];
    columns = atoi(argv[3]);
    rows = atoi(argv[4]);
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        perror(argv[1]);
        return 1;
    }
    const double started = now();
    struct jpeg_decompress_struct info;
    struct jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    /* Reading the header picks a default output format, so this override must stand between it and
       the start of decompression. */
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    width = (int)info.output_width;
    height = (int)info.output_height;
    pixels = malloc((size_t)width * height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + (size_t)info.output_scanline * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    fclose(in);

    const double decoded = now();
    pthread_t second;
    pthread_create(&second, NULL, worker, NULL);
    /* The main thread is the other worker. */
    worker(NULL);
    pthread_join(second, NULL);
    fprintf(stderr, "decode %.3f s, encodes %.3f s\n", decoded - started, now() - decoded);
    free(pixels);
    return 0;
}
