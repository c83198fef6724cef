/* The text job as a plain C program over raw system calls: a yardstick for
 * the benchmark, not a product. It need not behave as vecdouble-text does. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char buffer[256];
static int position, end, file;

/* Refills buffer with one read when position catches up with end, and returns bytes as 0 to 255 so
   that -1 stays free for end of file or a failed read. Setting end to 0 then keeps position equal
   to end, so a later call reads again instead of taking stale bytes. */
static int next_byte(void)
{
    if (position == end) {
        end = (int)read(file, buffer, sizeof buffer);
        position = 0;
        if (end <= 0) {
            end = 0;
            return -1;
        }
    }
    return (unsigned char)buffer[position++];
}

/* Sends text and CR LF in one write. The two bytes replace the terminating zero, so text may be at
   most 126 bytes long. */
static void line(int descriptor, const char* text)
{
    char out[128];
    size_t length = strlen(text);
    memcpy(out, text, length);
    memcpy(out + length, "\r\n", 2);
    if (write(descriptor, out, length + 2) < 0)
        exit(101);
}

static int decimal(char* text, int value)
{
    char digits[12];
    int count = 0, length = 0;
    /* Negating as unsigned is defined even for the smallest int: -2147483648 gives 2147483648. */
    unsigned magnitude = value < 0 ? 0u - (unsigned)value : (unsigned)value;
    /* Digits come out lowest first, and zero still yields one. For -120 they are 0, 2, 1, copied
       back in reverse after the sign. */
    do
        digits[count++] = (char)('0' + magnitude % 10);
    while ((magnitude /= 10) != 0);
    if (value < 0)
        text[length++] = '-';
    while (count > 0)
        text[length++] = digits[--count];
    text[length] = 0;
    return length;
}

static void number_line(int descriptor, int value)
{
    char text[16];
    decimal(text, value);
    line(descriptor, text);
}

int main(void)
{
    int values[5];
    line(1, "Programma Pascal di Input/Output da/su file");
    line(1, "*** a - lettura dei dati dal file di input");
    file = open("input.txt", O_RDONLY);
    if (file < 0)
        return 2;
    for (int i = 0; i < 5; ++i) {
        char token[256];
        int length = 0, c;
        while ((c = next_byte()) == ' ' || c == '\t' || c == '\r' || c == '\n')
            ;
        /* The blank-skipping loop leaves the token's first byte in c, so it is stored before the
           next read. At end of input the token stays empty and strtol gives 0. */
        while (c >= 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n' && length < 255) {
            token[length++] = (char)c;
            c = next_byte();
        }
        token[length] = 0;
        values[i] = (int)strtol(token, NULL, 10);
        number_line(1, values[i]);
    }
    close(file);
    line(1, "*** b - elaborazione dei dati");
    for (int i = 0; i < 5; ++i)
        values[i] *= 2;
    line(1, "raddoppio ogni elemento del vettore\"");
    line(1, "*** c - memorizzazione del risultato sul file di output");
    int output = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    /* Five numbers of at most 11 characters, each with CR LF, need 65 bytes. */
    char stored[80];
    int used = 0;
    for (int i = 0; i < 5; ++i) {
        /* The length returned leaves out the terminating zero, which the CR then overwrites. */
        used += decimal(stored + used, values[i]);
        stored[used++] = '\r';
        stored[used++] = '\n';
        number_line(1, values[i]);
    }
    if (write(output, stored, (size_t)used) != used)
        return 101;
    close(output);
    return 0;
}
