// PLACEHOLDER until the desktop window lands.
int main() {
    return 0;
}
