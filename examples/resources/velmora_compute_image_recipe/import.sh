# A recipe is imported by "<project_id>/<id>".
terraform import velmora_compute_image_recipe.example p-web/irc-8a9b0c1d
