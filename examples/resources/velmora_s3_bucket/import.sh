# A bucket is imported by "<project_id>/<bucket_id>".
terraform import velmora_s3_bucket.example p-web/bkt-3e4f5a6b
