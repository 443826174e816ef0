# An access key is imported by "<project_id>/<access_key_id>".
terraform import velmora_s3_access_key.example p-web/VAK0123456789ABCDEF
