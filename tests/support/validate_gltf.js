// Validates a glTF or GLB file with the Khronos glTF validator (npm package
// gltf-validator, installed by scripts/setup test) and prints its report as JSON.
// Usage: node validate_gltf.js FILE
'use strict';
const fs = require('fs');
const path = require('path');
let validator;
try {
    validator = require('gltf-validator');
} catch (e) {
    const root = require('child_process').execSync('npm root -g').toString().trim();
    validator = require(path.join(root, 'gltf-validator'));
}
const bytes = new Uint8Array(fs.readFileSync(process.argv[2]));
validator.validateBytes(bytes, {maxIssues: 100}).then(
    (report) => {
        process.stdout.write(JSON.stringify(report.issues));
    },
    (error) => {
        process.stderr.write(String(error));
        process.exit(2);
    });
