// Host of a precompiled header shared by the test programs; never run.
int main() { return 0; }
