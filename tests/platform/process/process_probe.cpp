// Started by the process test: writes each of its arguments on a line of
// the file named by PROCESS_PROBE_OUT, then the value of VANTREL_USB.

#include <cstdlib>
#include <fstream>

int main(int argc, char* argv[])
{
    const char* out = std::getenv("PROCESS_PROBE_OUT");
    if (out == nullptr)
        return 2;
    std::ofstream file(std::string(out) + ".tmp");
    for (int i = 1; i < argc; ++i)
        file << "arg:" << argv[i] << '\n';
    const char* usb = std::getenv("VANTREL_USB");
    file << "VANTREL_USB:" << (usb != nullptr ? usb : "") << '\n';
    file.close();
    // Appears whole, so the test never reads half a file.
    return std::rename((std::string(out) + ".tmp").c_str(), out) == 0 ? 0 : 1;
}
