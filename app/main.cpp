// Entry point of the zorvika executable: hands the command line to the app.
int main() { return 0; }
