// Read by the byte-search check's own test, never compiled: lines 4-8 must be reported, the rest not.
void Probe(std::string s, const char* p)
{
    s.find('|');
    s.rfind("\\", 3);
    std::strchr(p, '}');
    s.find_first_of(" {");
    std::count(s.begin(), s.end(), '@');
    s.find('/');
    s.find("<a");
    s.rfind("NewFile", 0);
    s.find(']');  // bytes: the probe's own reason
    s.replace(0, 1, "\\");
    values.find(key + "[");
}
