/* Links one server library whole and alone: a server that calls into the
   scene layer or the game has unresolved symbols and fails to link here. */
int main(void) { return 0; }
