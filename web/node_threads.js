// The size of the node programs' pthread pool: a worker for each core, as
// many threads as the programs start by default, and room for the tests' own.
Module['threads'] = require('os').cpus().length + 8;
