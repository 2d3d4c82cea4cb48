// Linked with every object of one library and nothing else of ours: the link fails when that
// library calls into another one. Never run.
int main() { return 0; }
