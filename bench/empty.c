/* A static C program that does nothing: the floor of any run. */
int main(void)
{
    return 0;
}
