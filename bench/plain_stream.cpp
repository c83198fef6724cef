// The stream job as a user would write it plainly: a yardstick for the
// benchmark, not a product. It need not behave as vecdouble-stream does.
#include <fstream>
#include <iostream>

int main()
{
    int values[6] = {};
    std::cout << "Programma C++ di Input/Output da/su file \n";
    std::cout << "*** a - lettura dei dati dal file di input \n";
    std::ifstream input("input.txt");
    for (int i = 1; i <= 5; ++i) {
        input >> values[i];
        std::cout << i << " - " << values[i] << "\n";
    }
    input.close();
    std::cout << "*** b - elaborazione dei dati \n";
    for (int i = 1; i <= 5; ++i) {
        values[i] *= 2;
        std::cout << i << " - " << values[i] << "\n";
    }
    std::cout << "*** c - memorizzazione del risultato sul file di output \n";
    std::ofstream output("output.txt");
    for (int i = 1; i <= 5; ++i) {
        output << values[i] << "\n";
        std::cout << i << " - " << values[i] << "\n";
    }
}
