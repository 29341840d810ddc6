<?xml version="1.0"?>
<TS><context><name>A</name><message><source>x</sou