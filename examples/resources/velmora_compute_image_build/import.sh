# A build is imported by "<project_id>/<id>".
terraform import velmora_compute_image_build.example p-web/ibd-2e3f4a5b
